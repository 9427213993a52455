#include "game/heading.h"

#include <math.h>
#include <string.h>

struct Heading {
  double dy, dx;  // from the sender's centre to the receiver's
  double heading, cosine, sine;
};

// Every heading between the rows (computers 120 pixels apart, the rows 340
// apart), each value correctly rounded (checked against 200-bit
// arithmetic); the C library of the Linux builds gives the same bits.
// clang-format off
static const Heading HEADINGS[] = {
    {340, -480, 0x1.433ce3d8e3f5ap+1, -0x1.a1cdf5f6224b0p-1, 0x1.27f1e38e584a8p-1},
    {340, -360, 0x1.313fc14754e13p+1, -0x1.743b1163ed38fp-1, 0x1.5f8d1ea57c7cep-1},
    {340, -240, 0x1.17bd21306a2e1p+1, -0x1.27430523ad884p-1, 0x1.a2499c9d35d66p-1},
    {340, -120, 0x1.e8fb96bf1d8f5p+0, -0x1.54cecc047e3e6p-2, 0x1.e2cfa1065d832p-1},
    {340, 0, 0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54, 0x1.0000000000000p+0},
    {340, 120, 0x1.3b43d3c96813bp+0, 0x1.54cecc047e3e8p-2, 0x1.e2cfa1065d832p-1},
    {340, 240, 0x1.e98a504f628ddp-1, 0x1.27430523ad884p-1, 0x1.a2499c9d35d66p-1},
    {340, 360, 0x1.837fcff3b7c15p-1, 0x1.743b1163ed38fp-1, 0x1.5f8d1ea57c7cep-1},
    {340, 480, 0x1.3b8b45ad7b6f9p-1, 0x1.a1cdf5f6224b0p-1, 0x1.27f1e38e584a8p-1},
    {-340, -480, -0x1.433ce3d8e3f5ap+1, -0x1.a1cdf5f6224b0p-1, -0x1.27f1e38e584a8p-1},
    {-340, -360, -0x1.313fc14754e13p+1, -0x1.743b1163ed38fp-1, -0x1.5f8d1ea57c7cep-1},
    {-340, -240, -0x1.17bd21306a2e1p+1, -0x1.27430523ad884p-1, -0x1.a2499c9d35d66p-1},
    {-340, -120, -0x1.e8fb96bf1d8f5p+0, -0x1.54cecc047e3e6p-2, -0x1.e2cfa1065d832p-1},
    {-340, 0, -0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54, -0x1.0000000000000p+0},
    {-340, 120, -0x1.3b43d3c96813bp+0, 0x1.54cecc047e3e8p-2, -0x1.e2cfa1065d832p-1},
    {-340, 240, -0x1.e98a504f628ddp-1, 0x1.27430523ad884p-1, -0x1.a2499c9d35d66p-1},
    {-340, 360, -0x1.837fcff3b7c15p-1, 0x1.743b1163ed38fp-1, -0x1.5f8d1ea57c7cep-1},
    {-340, 480, -0x1.3b8b45ad7b6f9p-1, 0x1.a1cdf5f6224b0p-1, -0x1.27f1e38e584a8p-1},
};
// clang-format on

// The entry of this heading, by its bits; null for one of no packet's
// (a test's own), which the C library answers.
static const Heading* Find(double heading) {
  for (const Heading& entry : HEADINGS) {
    if (memcmp(&entry.heading, &heading, sizeof heading) == 0) return &entry;
  }
  return nullptr;
}

double HeadingOf(double dy, double dx) {
  for (const Heading& entry : HEADINGS) {
    if (entry.dy == dy && entry.dx == dx) return entry.heading;
  }
  return atan2(dy, dx);
}

double HeadingCos(double heading) {
  const Heading* entry = Find(heading);
  return entry ? entry->cosine : cos(heading);
}

double HeadingSin(double heading) {
  const Heading* entry = Find(heading);
  return entry ? entry->sine : sin(heading);
}
