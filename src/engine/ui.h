#pragma once
// The interface model: elements with anchored rectangles under a canvas, images, text labels
// with rich-text colour tags, buttons with click lists, outlines. Headless; the renderer draws it (see
// UISystem::CollectDrawList). Screen space is in pixels, origin bottom left, y up.
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/graphic.h"
#include "engine/image.h"
#include "engine/outline.h"
#include "engine/rect_transform.h"
#include "engine/text.h"
