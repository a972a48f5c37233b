// Input scripts (--input-script): any text parses or fails with a line number, and a
// script that parses holds a bounded number of events in frame order.
#include <cstdlib>
#include <string>

#include "app/InputScript.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  InputScript script;
  std::string error;
  if (script.Parse(fuzz::Text(data, size), "fuzz", error)) {
    // At most a swipe's worth of events per line, and every line is at least 2 bytes.
    if (script.Events().size() > (size / 2 + 1) * 3602) std::abort();
    long long last = 0;
    for (const InputScript::Event& e : script.Events()) {
      if (e.frame < last || e.frame < 1) std::abort();
      last = e.frame;
    }
  } else if (error.find(", line ") == std::string::npos) {
    std::abort();
  }
  return 0;
}
