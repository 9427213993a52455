// One copy at a time: the first copy holds a lock on fendra.lock in the
// data folder; a second copy asks the system which process holds it and,
// when that is a copy of the game, signals it to bring its window forward
// and ends.
#pragma once

// True when this copy plays: the only one, or one that cannot be guarded
// (the lock cannot be had for another reason than a copy holding it; said
// in one line). False when another copy holds the lock: it was called
// forward, or said why it could not be.
bool BecomeTheOnlyCopy();

// True once since another copy asked this one to come forward.
bool ComeForwardAsked();
