// Where things stand on the 620 x 440 client area, for the rules (which
// mark what changed) and the painter (which draws it) alike: an area the
// rules repaint must cover what the painter draws there. Client pixels,
// rectangles as (left, top)-(right, bottom) with right and bottom outside.
#pragma once

#include <stdint.h>

// Banners: each text's top-left corner, and the band a banner step repaints,
// from the text's left edge to a right edge past its end.
const int BANNER_TOP = 200;
const int BANNER_BOTTOM = 260;
const int READY_BANNER_X = 240;
const int GO_BANNER_X = 280;
const int GAMEOVER_BANNER_X = 200;
const int READY_GO_BANNER_RIGHT = 500;
const int GAMEOVER_BANNER_RIGHT = 540;

// The score line: the text's top-left corner, and the area a strike
// repaints (the whole band from the text to the right edge).
const int SCORE_LINE_X = 250;
const int SCORE_LINE_Y = 4;
const int SCORE_AREA_LEFT = SCORE_LINE_X;
const int SCORE_AREA_TOP = 0;
const int SCORE_AREA_RIGHT = 619;
const int SCORE_AREA_BOTTOM = 24;

// The legend in the top-left corner: a packet picture and its text per line.
const int LEGEND_PICTURE_X = 8;
const int LEGEND_TEXT_X = 20;
const int LEAK_LEGEND_PICTURE_Y = 6;
const int LEAK_LEGEND_TEXT_Y = 4;
const int NORMAL_LEGEND_PICTURE_Y = 26;
const int NORMAL_LEGEND_TEXT_Y = 24;

// Font heights, in pixels.
const int BANNER_FONT_HEIGHT = 28;
const int STATUS_FONT_HEIGHT = 12;
const int LABEL_FONT_HEIGHT = 10;

// A flying packet's label starts right of its 8-pixel picture. The area a
// packet step repaints allows one font height per label byte, which covers
// any glyph of the 10-pixel font, and a little more than its height.
const int LABEL_OFFSET_X = 8;
const int LABEL_BYTE_WIDTH = LABEL_FONT_HEIGHT;
const int LABEL_AREA_HEIGHT = 13;

// The bar moves only while it is inside these; each is tested before the
// move, so the bar may pass one by less than a step.
const int16_t BAR_TOP_LIMIT = 120;
const int16_t BAR_BOTTOM_LIMIT = 370;
const int16_t BAR_LEFT_LIMIT = 30;
const int16_t BAR_RIGHT_LIMIT = 560;

// A rising badge repaints the widest badge's width and the tallest badge's
// height plus the strip it has just left.
const int BADGE_AREA_WIDTH = 113;
const int BADGE_AREA_HEIGHT = 37;

// Colours as Windows colour references (0x00BBGGRR).
const uint32_t STATUS_COLOUR = 0x00EE0000;    // score line and legend
const uint32_t LABEL_COLOUR = 0x000000CC;     // packet labels
const uint32_t READY_GO_COLOUR = 0x00555500;  // READY and GO
const uint32_t GAMEOVER_COLOUR = 0x00FF0000;  // GAMEOVER
const uint32_t LINK_COLOUR = 0x00CCCCCC;      // dotted network lines
