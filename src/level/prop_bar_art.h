#pragma once
// What the prop bar's files share about an item's look: the tags of its icon and lock, the icon's
// normal scale and its breathing.
#include "engine/node.h"

// Tags of an item's icon sprite and of the lock over a locked item's icon.
constexpr int kPropIconTag = 333;
constexpr int kPropLockTag = 555;

// The icon's normal scale: 80 % of the 65-unit item height.
float propIconScale(engine::Node* icon);
// The icon of a usable prop breathes for ever around its normal scale, with a random pause.
void breatheIcon(engine::Node* icon);
