/*
 * Builds picture paths by formatting the chosen numbers into fixed patterns; the numbers go in
 * without a range check.
 */
#include "chapters/job/SewingPictures.h"

#include "engine/base/Log.h"

std::string cutShirtPicture(int colour, int design) {
    return engine::formatString(design == 1 ? "tailoringscene/cut peace/%d/shirt.png"
                                            : "tailoringscene/cut peace2/%d/shirt.png",
                                colour);
}

std::string spoolPicture(int thread) {
    return engine::formatString("machinescene/nalki/%d.png", thread);
}

// Design 0, thread 3, seam 4 gives "machinescene/design2/s3/4.png".
std::string seamPicture(int design, int thread, int seam) {
    return engine::formatString("machinescene/design%d/s%d/%d.png", design == 1 ? 1 : 2, thread,
                                seam);
}
