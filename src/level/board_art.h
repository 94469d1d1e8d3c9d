#pragma once
// Pictures of the board: a sprite of a named frame, or a plain stand-in drawn in code when the frame
// is missing, so that every screen stays readable.
#include "engine/sprite.h"

#include <string>

// A sprite of the cached frame `name`; when the frame is missing, a plain stand-in of `standInSize`
// (a grey square, or a coloured disc for "bubble_%d.png") and one log line per missing name.
engine::Sprite* boardSprite(const std::string& name, float standInSize = 48.0f);
// The sprite "bubble_%d.png" of a kind.
engine::Sprite* bubbleSprite(int kind);
// Names of the frames that were drawn as stand-ins so far (for the report and the tests).
const std::vector<std::string>& standInFrames();
// Makes sure the frame cache holds `name` (a stand-in when the art lacks it); returns the name.
std::string ensureFrame(const std::string& name, float standInSize = 48.0f);
