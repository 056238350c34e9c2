#ifndef KORV_GOG_GOGREADBACK_H
#define KORV_GOG_GOGREADBACK_H

// The GOG writer's model of how the reader draws angle lines, by which it chooses
// the written form of an arc's, sector's or cylinder's angles: a form is written
// only when it reads back as the shape drawn the same. Angles in radians, as the
// object holds them; `tolerance` in radians.

namespace gogReadBack
{
// An arc (or, filled, a sector) from `start` to `end` and one read back from
// `startAfter` to `endAfter`: the same when both sweep nothing, or their sweeps
// agree within the tolerance and start from the same direction within it, either
// way round.
bool sameArc(double start, double end, double startAfter, double endAfter, double tolerance);
// The same for a cylinder's or cone's base, where angles of no sweep draw the whole
// circle.
bool sameSector(double start, double end, double startAfter, double endAfter, double tolerance);
}  // namespace gogReadBack

#endif
