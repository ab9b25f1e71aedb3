#pragma once
// Registers the foundation's component types (the pointer and swipe input); idempotent.
void RegisterCoreComponents();
