/* The program's main on a deep stack, included by every header of the era ahead of its own
   declarations (a header of the era added later includes it too).

   Programs of the era fill areas by recursing once per pixel, some 300,000 calls deep for the
   whole screen, far past the 8 MB a main thread has. Built as a program of the era (with
   WIREKIT_DEEP_STACK defined, as wkcc, `pkg-config --cflags wirekit-classic` and the CMake
   target wirekit::classic do), the main the program defines is given a name of its own and the
   wirekit_main library provides the real main, which runs the program's on a thread with a
   deep stack and ends with its status. Nothing of the program runs twice, and a program whose
   main does not see this header is left as it is. In the browser build there is no such
   thread, and main stays the program's.

   `main` becomes a function-like macro, so that the parameter list the program wrote is seen
   and the call of its main always has the right type:
   - C: the program's function keeps the name main for the compiler (so falling off its end
     returns 0 from C99 on, an unspecified status in C89 as ever, and `void main` and `main()`
     mean what they did) and is given another symbol
     with an asm label; each translation unit that declares it adds a small entry that calls it
     as declared and reports itself before main. Every form of the era works: `void main()`,
     `main()`, `int main(void)`, `int main(int argc, char *argv[])`, with `char **envp`,
     old-style definitions, and a prototype of main ahead of its definition.
   - C++: `void main` is ill-formed and the system's main cannot be renamed, so the program's
     main becomes a function template whose return type is deduced from its body: `void main`
     and `main()` (with -fpermissive, as the era's compilers took it) work, a main that returns
     nothing gives 0, and one that returns values gives them (C++14 or later). Falling off the
     end of a function that returns a value is undefined in C++ outside the system's main, so
     from main on a translation unit treats -Wreturn-type as an error: a main that returns a
     value on some paths must return one at its end. Its entry is instantiated at the end of
     the translation unit, where the body is known, as gcc and clang do.
   The name main is left alone where it is not followed by a parenthesis, and when the program
   has made main a macro of its own before including this header. */
#ifndef WIREKIT_SURFACE_ERA_MAIN_H
#define WIREKIT_SURFACE_ERA_MAIN_H

#ifdef __cplusplus
extern "C" {
#endif
/* The program's main as the real main calls it: with the arguments and the environment, giving
   the exit status. */
typedef int (*wirekit_main_entry)(int argc, char** argv, char** envp);
/* Called before main by each translation unit that declares the program's main. */
void wirekit_enroll_main(wirekit_main_entry entry);
#ifdef __cplusplus
}
#endif

#if defined(WIREKIT_DEEP_STACK) && !defined(__EMSCRIPTEN__) && !defined(main)

/* Variadic macros came with C99; a program of the era built as C89 takes them from us. */
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wvariadic-macros"

/* How many parameters the program's main has: 0 (for `()` and `(void)`), 2 or 3. */
#define WIREKIT_MAIN_ARITY(...) WIREKIT_MAIN_ARITY_(__VA_ARGS__, 3, 2, 0, 0)
#define WIREKIT_MAIN_ARITY_(a, b, c, n, ...) n
#define WIREKIT_MAIN_PARAMETERS_0 void
#define WIREKIT_MAIN_PARAMETERS_2 int, char**
#define WIREKIT_MAIN_PARAMETERS_3 int, char**, char**
#define WIREKIT_MAIN_ARGUMENTS_0
#define WIREKIT_MAIN_ARGUMENTS_2 wirekit_argc, wirekit_argv
#define WIREKIT_MAIN_ARGUMENTS_3 wirekit_argc, wirekit_argv, wirekit_envp

#ifdef __cplusplus
extern "C++" {  /* even where the program includes the era's headers inside extern "C" */
#include <type_traits>

/* The status of the program's main: its value, or 0 when it returns nothing. */
template <class Call>
int wirekit_main_status(Call call, std::true_type /* returns nothing */) {
  call();
  return 0;
}
template <class Call>
int wirekit_main_status(Call call, std::false_type /* returns a value */) {
  static_assert(std::is_integral<decltype(call())>::value, "main returns an integer or nothing");
  return call();
}
}

/* The program's return type goes to a declaration that is never called (it is only there to
   take the type, or its absence); then come the program's main as a template, its entry and
   the entry's enrolment, and last the head of the program's definition. */
#define WIREKIT_MAIN_DEFINE(n, c, ...)                                                          \
  static __attribute__((unused))                                                                \
  wirekit_return_type_of_main_##c(WIREKIT_MAIN_PARAMETERS_##n) {                                \
    __builtin_unreachable();                                                                    \
  }                                                                                             \
  template <class> auto wirekit_main_##n(WIREKIT_MAIN_PARAMETERS_##n);                          \
  template <class Instance>                                                                     \
  static int wirekit_main_entry_##c(int wirekit_argc, char** wirekit_argv,                      \
                                    char** wirekit_envp) {                                      \
    (void)wirekit_argc;                                                                         \
    (void)wirekit_argv;                                                                         \
    (void)wirekit_envp;                                                                         \
    auto wirekit_call = [&] { return wirekit_main_##n<Instance>(WIREKIT_MAIN_ARGUMENTS_##n); }; \
    return wirekit_main_status(wirekit_call, std::is_void<decltype(wirekit_call())>{});         \
  }                                                                                             \
  __attribute__((constructor)) static void wirekit_main_enroll_##c() {                         \
    wirekit_enroll_main(&wirekit_main_entry_##c<void>);                                         \
  }                                                                                             \
  _Pragma("GCC diagnostic error \"-Wreturn-type\"")                                             \
  template <class> auto wirekit_main_##n(__VA_ARGS__)

#else

#define WIREKIT_MAIN_PLACEHOLDERS_0
#define WIREKIT_MAIN_PLACEHOLDERS_2 0, 0
#define WIREKIT_MAIN_PLACEHOLDERS_3 0, 0, 0
#define WIREKIT_MAIN_STRING(x) WIREKIT_MAIN_STRING_(x)
#define WIREKIT_MAIN_STRING_(x) #x

/* The program's return type goes to a declaration of its main under the symbol of its own
   (the attribute, which changes nothing, keeps `main()` a warning of implicit int alone);
   the entry calls it with the arguments it takes and gives its value, or 0 for a void main;
   last comes the head of the program's definition, with its own parameter list. */
#define WIREKIT_MAIN_DEFINE(n, c, ...)                                                          \
  __attribute__((unused)) main(WIREKIT_MAIN_PARAMETERS_##n)                                     \
      __asm__(WIREKIT_MAIN_STRING(__USER_LABEL_PREFIX__) "wirekit_program_main");               \
  typedef __typeof__(main(WIREKIT_MAIN_PLACEHOLDERS_##n)) wirekit_main_returns_##c;             \
  static int wirekit_main_entry_##c(int wirekit_argc, char** wirekit_argv,                      \
                                    char** wirekit_envp) {                                      \
    (void)wirekit_argc;                                                                         \
    (void)wirekit_argv;                                                                         \
    (void)wirekit_envp;                                                                         \
    return __builtin_choose_expr(                                                               \
        __builtin_types_compatible_p(wirekit_main_returns_##c, void),                           \
        (main(WIREKIT_MAIN_ARGUMENTS_##n), 0), main(WIREKIT_MAIN_ARGUMENTS_##n));               \
  }                                                                                             \
  __attribute__((constructor)) static void wirekit_main_enroll_##c(void) {                     \
    wirekit_enroll_main(wirekit_main_entry_##c);                                                \
  }                                                                                             \
  wirekit_main_returns_##c main(__VA_ARGS__)

#endif

#define WIREKIT_MAIN_(n, c, ...) WIREKIT_MAIN_DEFINE(n, c, __VA_ARGS__)
#define main(...) WIREKIT_MAIN_(WIREKIT_MAIN_ARITY(__VA_ARGS__), __COUNTER__, __VA_ARGS__)

#pragma GCC diagnostic pop

#endif

#endif
