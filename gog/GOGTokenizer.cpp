#include "gog/GOGTokenizer.h"

#include <climits>

#include <pcre.h>

namespace GOG
{
const char* const Tokenizer::kPattern = "(((\")+)[^\"]*\\2)|([^\\s]+)";

namespace
{
// Bounds of matching one token. The JIT's stack grows on demand up to its maximum;
// the interpreter (when PCRE has no JIT) recurses on the C stack, so its depth is
// limited to what a thread's stack surely holds.
constexpr int kJitStackStart = 32 * 1024;
constexpr int kJitStackMax = 1024 * 1024;
constexpr unsigned long kRecursionLimit = 5000;
}

// The pattern, compiled and studied once for the program (it is never changed after), with
// the JIT's stack taken per thread through the JIT's callback: tokenizers are cheap to make
// and may split on several threads. Freed when the program ends or the library that holds
// it is unloaded (a plug-in the host lets go): a pointer to it that went with the
// library would leave it behind.
struct Tokenizer::Impl
{
  pcre* compiled = nullptr;
  pcre_extra* extra = nullptr;
  pcre_extra fallbackExtra{};
  pcre_extra* studied = nullptr;  // what pcre_study made, freed with the pattern
  Impl();
  ~Impl();
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
};

namespace
{
pcre_jit_stack* threadJitStack(void*)
{
  thread_local struct Holder
  {
    pcre_jit_stack* stack = pcre_jit_stack_alloc(kJitStackStart, kJitStackMax);
    ~Holder()
    {
      if (stack)
        pcre_jit_stack_free(stack);
    }
  } holder;
  return holder.stack;
}
}

Tokenizer::Impl::Impl()
{
  const char* error = nullptr;
  int offset = 0;
  compiled = pcre_compile(kPattern, 0, &error, &offset, nullptr);
  if (!compiled)
    return;
  studied = pcre_study(compiled, PCRE_STUDY_JIT_COMPILE, &error);
  extra = studied;
  int jit = 0;
  if (extra && pcre_fullinfo(compiled, extra, PCRE_INFO_JIT, &jit) == 0 && jit)
    pcre_assign_jit_stack(extra, threadJitStack, nullptr);
  if (!extra)
    extra = &fallbackExtra;
  extra->flags |= PCRE_EXTRA_MATCH_LIMIT_RECURSION;
  extra->match_limit_recursion = kRecursionLimit;
}

Tokenizer::Impl::~Impl()
{
  if (studied)
    pcre_free_study(studied);
  if (compiled)
    pcre_free(compiled);
}

Tokenizer::Tokenizer()
{
  static Impl shared;
  impl_ = &shared;
}

Tokenizer::~Tokenizer() = default;

bool Tokenizer::valid() const
{
  return impl_->compiled != nullptr;
}

void Tokenizer::split(const char* text, std::size_t length, std::vector<std::string>& tokens) const
{
  tokens.clear();
  // A GOG line rarely has more than eight tokens: one allocation for most lines.
  if (tokens.capacity() < 8)
    tokens.reserve(8);
  if (!impl_->compiled || length > static_cast<std::size_t>(INT_MAX))
    return;
  const int size = static_cast<int>(length);
  int ovector[99];
  int start = 0;
  while (start < size)
  {
    const int found = pcre_exec(impl_->compiled, impl_->extra, text, size, start, 0, ovector, 99);
    if (found < 0)
      break;
    tokens.emplace_back(text + ovector[0], static_cast<std::size_t>(ovector[1] - ovector[0]));
    start = ovector[1];
  }
}
}
