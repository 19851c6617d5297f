#pragma once

#include <string>

// The pictures of the sewing screens that follow the child's choices: the
// cloth colour (1 to 10), the shirt design (1, or 2 for any other value) and
// the thread (1 to 10).

// The cut shirt of a colour and design, as thread choice and stitching show it.
std::string cutShirtPicture(int colour, int design);

// The spool of a thread on the thread choice strip.
std::string spoolPicture(int thread);

// Seam 1 to 4 of a design, stitched in a thread.
std::string seamPicture(int design, int thread, int seam);
