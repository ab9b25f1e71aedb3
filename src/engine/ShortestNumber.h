#pragma once
// The shortest decimal text that reads back to the same float or double, written the way
// std::to_chars writes it without a format: plain or exponent form, whichever is shorter (plain
// on a tie), and of equally short digit strings the one nearest the value. Written out by hand
// because the browser build's standard library has no floating-point to_chars.
#include <string>

// Shortest round-trip text of a finite float ("0.1", "1e+10", "-2.5").
std::string ShortestText(float value);
// Shortest round-trip text of a finite double.
std::string ShortestText(double value);
