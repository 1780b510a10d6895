#pragma once

#include <cfloat>

// The digits printed depend on every float and double operation being done
// exactly as written, each rounded on its own: a build that would do
// otherwise stops here.
#if defined(__FAST_MATH__)
#error "quendravo must not be built with -ffast-math: it changes printed digits"
#endif
#if !defined(FLT_EVAL_METHOD) || FLT_EVAL_METHOD != 0
#error "quendravo needs float and double evaluated in their own precision (FLT_EVAL_METHOD 0), e.g. SSE on x86"
#endif
