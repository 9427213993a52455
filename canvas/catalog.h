// Every text the frames show, by font, in every language: the playfield's,
// the course screen's, the boxes' and the window captions (which go to the title bar
// through the atlas's character table). Numbers appear as samples of
// every digit. The atlas must hold each of their characters.
#pragma once

#include "canvas/glyphs.h"

const int CATALOG_TEXT_SIZE = 512;
const int CATALOG_MAX_TEXTS = 400;

struct CatalogText {
  FontId font;
  char text[CATALOG_TEXT_SIZE];
};

struct TextCatalog {
  int count;
  CatalogText texts[CATALOG_MAX_TEXTS];
};

void BuildTextCatalog(TextCatalog& catalog);
