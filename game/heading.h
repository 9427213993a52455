// A packet's heading and its cosine and sine, the same to the last bit on
// every build. Packets fly between the centres of two computers of the
// two rows, so there are only 18 headings; the C libraries of the builds
// round some of them differently by a bit, and a replay made on one build
// would part from another. These give the correctly rounded values.
#pragma once

// atan2(dy, dx).
double HeadingOf(double dy, double dx);
double HeadingCos(double heading);
double HeadingSin(double heading);
