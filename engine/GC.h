#pragma once
// The phone build forced a garbage collection at a few quiet moments; here it
// is a counter, so tests can see that those moments happen.

namespace engine {

class GC {
public:
    static void Collect();
    static int CollectCount();
    static void Reset();
};

}  // namespace engine
