#include "lab/thread_name.h"

#if defined(__linux__)
#include <pthread.h>
#endif

namespace quillmere {

void NameThisThread(const char* name) {
#if defined(__linux__)
  char shortName[16] = {};
  for (int i = 0; i < 15 && name[i] != '\0'; ++i) shortName[i] = name[i];
  pthread_setname_np(pthread_self(), shortName);
#else
  (void)name;
#endif
}

}  // namespace quillmere
