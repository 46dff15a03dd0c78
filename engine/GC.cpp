/*
 * Counts requested collections in one process-wide number; no memory is freed.
 */
#include "engine/GC.h"

namespace engine {
namespace {
int g_collections = 0;
}

void GC::Collect() { ++g_collections; }
int GC::CollectCount() { return g_collections; }
void GC::Reset() { g_collections = 0; }

}  // namespace engine
