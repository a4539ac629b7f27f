#pragma once

// Puts back what the process keeps from one test to the next: the artwork, thumbnail and song
// metadata caches are emptied and the store's artwork source is in place again.
void resetProcessState();
