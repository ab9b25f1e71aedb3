#pragma once
// Testers' shortcut to any level: one button toggles a small panel, where a number typed in and
// a second button open the scene at that build index. The developer tools reuse the same step.
#include <string>

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

class QAConsole : public Component {
 public:
  static void Reflect(TypeBuilder<QAConsole>& t);

  Handle<Button> showQAConsoleButton;  // set per scene: toggles the panel
  Handle<GameObject> qaPanel;          // set per scene
  Handle<InputField> levelInputField;  // set per scene: where the number is typed
  Handle<Button> loadLevelButton;      // set per scene

  bool isOpen() const { return _isOpen; }

  // The typed text as a number: decimal, surrounding blanks allowed; 0 when it is not one.
  static int ParseLevelNumber(const std::string& text);
  // Loads the scene with the build index typed in. Beside a base scene it replaces the level at
  // position 1; with one scene loaded it replaces that one, so two levels never play at once. A
  // number outside the build list changes nothing (one error line).
  static void LoadTypedLevel(const std::string& text);

 protected:
  void Awake() override;

 private:
  // Flips the panel.
  void Open();
  // Hides the panel and loads the typed level.
  void Load();

  bool _isOpen = false;
};
