// Where the host keeps the save's folder apart from the files the program writes: a browser keeps
// its files in memory and copies them to its own storage only when told to (a sync, which ends
// later). On a desktop the disk is the storage and everything here is immediate.
#pragma once

namespace engine::HostStorage {

// A commit to a file of the save's folder; the copies wait for the frame's end.
void Committed();
// The frame is over: one copy starts for all of its commits.
void EndFrame();
// Every commit so far is kept by the host (nothing waits for a copy, or one copying).
bool Settled();
// The host keeps nothing (the browser refused its storage): the game plays from memory.
bool Unavailable();
// Another copy of the game (a second tab) holds the save.
bool HeldElsewhere();

}  // namespace engine::HostStorage
