/*
 * Instantiates the finder's inlined walk with the policy itself as sink.
 */
#include "tools/bot/GreedyPolicy.h"

#include "tools/bot/ChainFinderWalk.h"

namespace tools::bot {

void GreedyPolicy::list(ChainFinder& finder) { finder.findFor(*this); }

}  // namespace tools::bot
