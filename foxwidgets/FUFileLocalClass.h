#ifndef KORV_FOXWIDGETS_FUFILELOCALCLASS_H
#define KORV_FOXWIDGETS_FUFILELOCALCLASS_H

// Brackets the declaration of a FOX class known to one source file alone (in an
// anonymous namespace): FXDECLARE gives every class stream operators that such a
// class never uses, which clang reports as unused functions. GCC does not; there the
// brackets are empty.
//
//   FU_FILE_LOCAL_FOX_CLASS_BEGIN
//   class Receiver : public FX::FXObject { FXDECLARE(Receiver) ... };
//   FU_FILE_LOCAL_FOX_CLASS_END

#if defined(__clang__)
#define FU_FILE_LOCAL_FOX_CLASS_BEGIN \
  _Pragma("clang diagnostic push") _Pragma("clang diagnostic ignored \"-Wunused-function\"")
#define FU_FILE_LOCAL_FOX_CLASS_END _Pragma("clang diagnostic pop")
#else
#define FU_FILE_LOCAL_FOX_CLASS_BEGIN
#define FU_FILE_LOCAL_FOX_CLASS_END
#endif

#endif
