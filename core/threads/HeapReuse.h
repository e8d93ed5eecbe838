// Memory freed by one frame of the graph view is asked for again by the
// next: left to itself, the C library hands the top of the heap back to the
// system after each frame and then takes every page of it again, one page
// fault at a time (a fifth of a frame's sampling). Called once at start, this
// keeps up to 64 MB of freed memory for reuse, and serves blocks up to 32 MB
// (a drawing's image) from the heap too.
#pragma once

void KeepFreedMemoryForReuse();
