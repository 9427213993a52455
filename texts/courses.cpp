/*
 * Defines the courses' high-score keys and window captions, in one shared course order.
 */
#include "texts/courses.h"

#include "texts/japanese.h"

const char* const HiScoreKeys[COURSE_COUNT] = {"DIALUP", "ISDN", "ADSL", "FTTH"};

const char* const CourseCaptions[COURSE_COUNT] = {
    JA_DIALUP_CAPTION,
    JA_ISDN_CAPTION,
    JA_ADSL_CAPTION,
    JA_FTTH_CAPTION,
};
