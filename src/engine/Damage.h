// Joining the rectangles where a frame changed into few to draw again.
#pragma once

#include <SDL_rect.h>

#include <vector>

namespace engine {

// Rectangles (none empty) that overlap or lie within 16 pixels of each other are joined
// while their union adds at most 4096 pixels that neither covers: the first such pair in
// order (a before b) goes into a, and so on until no pair is left, so a selection's row,
// column and block stay bands instead of the square around them. Then, while more than 12
// remain, the pair that wastes least is joined. Fewer rectangles, fewer passes over the quads.
void joinDamage(std::vector<SDL_Rect>& rects);

}  // namespace engine
