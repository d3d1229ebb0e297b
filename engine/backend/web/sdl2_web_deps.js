// The helpers SDL2's web audio needs from emscripten's runtime, which its built-in SDL2 port would
// bring: SDL2 here is built from Debian's source package instead.
mergeInto(LibraryManager.library, {
  sdl2_web_deps__deps: ['$autoResumeAudioContext', '$dynCall'],
  sdl2_web_deps: function () {},
});
