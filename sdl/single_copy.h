// One copy at a time: the first copy holds a lock on fendra.lock in the
// data folder, which names its process; a second copy signals that process
// to bring its window forward and ends.
#pragma once

// True when this is the only copy (or the lock cannot be had at all: then
// the game runs unguarded). False after the first copy has been signalled.
bool BecomeTheOnlyCopy();

// True once since another copy asked this one to come forward.
bool ComeForwardAsked();
