#pragma once

#include <iosfwd>

// Drives each offered train at full throttle along a straight test track until it holds its
// top speed, then brakes it to rest, and prints one line per train: its template name, the
// seconds to top speed and the metres to stop. The run is fixed-step (1/60 s frames), so it
// prints the same lines, digit for digit, every time. Returns 0, or 1 when a train never
// reached its top speed or never came to rest.
int RunTrainTest(std::ostream& out);
