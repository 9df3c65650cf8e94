#pragma once

// Hands the pages that the allocator holds free back to the system, once,
// a moment after the call (calls in between count as one). Each thread
// allocates from a heap of its own: what a closed window's render thread or
// a picture's decoding freed stays resident there otherwise, and the program
// grows a little at every such change. Call it from the main thread.
namespace MemoryTrim {
void soon();
} // namespace MemoryTrim
