#pragma once
// The small picture a saved level shows in the lists: the level drawn flat, side-on, each piece a
// box of its colour over the theme's sky, framed round what was placed. Drawn in memory, so a
// headless run and the browser make the same picture as a window run.
#include <string>

#include "editor/LevelDocument.h"

namespace LevelThumbnail {

constexpr int kWidth = 160, kHeight = 90;

// The thumbnail of `doc` as a PNG file; "" when it cannot be encoded.
std::string Png(const LevelDocument& doc, const EditorPalette& palette);
// The thumbnail of a level's scene text; "" when the text is no level the editor reads.
std::string PngOfText(const std::string& sceneText, const EditorPalette& palette);

}  // namespace LevelThumbnail
