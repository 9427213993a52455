// Stops the build when a text the frames show has a character the glyph
// atlas lacks: run after every build of the portable frame.
#include <stdio.h>

#include "canvas/catalog.h"

int main() {
  static TextCatalog catalog;
  BuildTextCatalog(catalog);
  int missing = 0;
  for (int t = 0; t < catalog.count; ++t) {
    const char* text = catalog.texts[t].text;
    uint16_t code;
    for (int bytes; (bytes = NextCharacter(text, &code)) != 0; text += bytes) {
      if (FindGlyph(catalog.texts[t].font, code)) continue;
      fprintf(stderr, "glyph atlas: font %d has no character %04X (text %d); run %s\n",
              catalog.texts[t].font, code, t, "tools/atlas/make-atlas.sh");
      ++missing;
    }
  }
  return missing ? 1 : 0;
}
