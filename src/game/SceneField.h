#pragma once
// A scene named in a component's fields: only the name is kept (the scene itself is found in the
// build list when loaded). Reads and writes as a plain string.
#include <string>

#include "engine/ComponentRegistry.h"

class SceneField {
 public:
  SceneField() = default;
  explicit SceneField(std::string sceneName) : m_SceneName(std::move(sceneName)) {}

  const std::string& SceneName() const { return m_SceneName; }
  operator const std::string&() const { return m_SceneName; }

 private:
  friend struct FieldCodec<SceneField>;
  std::string m_SceneName;
};

template <>
struct FieldCodec<SceneField> {
  static bool Read(const Json& v, SceneField& out, ReadContext& ctx) {
    return FieldCodec<std::string>::Read(v, out.m_SceneName, ctx);
  }
  static Json Write(const SceneField& v, WriteContext& ctx) { return FieldCodec<std::string>::Write(v.m_SceneName, ctx); }
};
