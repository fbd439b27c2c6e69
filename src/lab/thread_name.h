#pragma once

namespace quillmere {

// Names the calling thread (at most 15 characters are kept), so that a debugger, `top -H` or a
// test can tell the lab's threads from the toolkit's. Does nothing where threads have no names.
void NameThisThread(const char* name);

}  // namespace quillmere
