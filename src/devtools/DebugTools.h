#pragma once
// Dumps of collections for development: numbered lines of any range's items, and key: value
// lines of a map, as text or as one line of the engine log. Items are written as a stream would
// write them.
#include <map>
#include <sstream>
#include <string>
#include <unordered_map>

#include "engine/Log.h"

namespace DebugTools {

namespace detail {
template <class T>
std::string TextOf(const T& item) {
  std::ostringstream s;
  s << item;
  return s.str();
}
inline std::string WithCaption(const std::string& caption, const std::string& text) {
  return caption.empty() ? text : caption + "\n" + text;
}
template <class Map>
std::string MapText(const Map& dictionary, const std::string& caption) {
  std::string text;
  for (const auto& [key, value] : dictionary) {
    if (!text.empty()) text += "\n";
    text += TextOf(key) + ": " + TextOf(value);
  }
  return WithCaption(caption, text);
}
}  // namespace detail

// "0: a<delim>1: b..." (without the numbers when skipNumbers), after "caption\n" when given.
template <class Items>
std::string ItemsToString(const Items& items, const std::string& caption = "", const std::string& delim = "\n",
                          bool skipNumbers = false) {
  std::string text;
  int i = 0;
  for (const auto& item : items) {
    if (!text.empty()) text += delim;
    if (!skipNumbers) text += std::to_string(i) + ": ";
    text += detail::TextOf(item);
    ++i;
  }
  return detail::WithCaption(caption, text);
}

// Sends ItemsToString(items, caption, "\n", skipNumbers) to the log in a single entry.
template <class Items>
void ListAllItems(const Items& items, const std::string& caption = "", bool skipNumbers = false) {
  Debug::Log(ItemsToString(items, caption, "\n", skipNumbers));
}

// Logs "key: value" lines of a map, after "caption\n" when given.
template <class K, class V, class C, class A>
void ListAllItems(const std::map<K, V, C, A>& dictionary, const std::string& caption = "") {
  Debug::Log(detail::MapText(dictionary, caption));
}
template <class K, class V, class H, class E, class A>
void ListAllItems(const std::unordered_map<K, V, H, E, A>& dictionary, const std::string& caption = "") {
  Debug::Log(detail::MapText(dictionary, caption));
}

}  // namespace DebugTools
