// Tells systemd how the service is doing, when it runs under systemd with
// Type=notify (NOTIFY_SOCKET set): ready once it listens, stopping, and the
// watchdog's "still alive". Without NOTIFY_SOCKET it says nothing.
#pragma once

// Sends `state` ("READY=1", "WATCHDOG=1", …); false when there is no one
// to tell or it could not be sent.
bool NotifySystemd(const char* state);
// The watchdog's interval in microseconds (WATCHDOG_USEC, when meant for
// this process); 0 when there is no watchdog.
long long WatchdogMicroseconds();
