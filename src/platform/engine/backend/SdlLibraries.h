#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

namespace engine {

/// The name by which SDL's own library is mapped.
inline constexpr const char* kSdlLibrary = "libSDL2-2.0.so.0";

/// SDL and its picture and text libraries are mapped when they are first used. A headless run that takes no
/// screenshot draws no picture or glyph, so it never maps them, nor the forty libraries of displays and sound servers
/// that SDL brings along.
struct Sdl {
    decltype(&SDL_ConvertPixels) convertPixels;
    decltype(&SDL_ConvertSurfaceFormat) convertSurfaceFormat;
    decltype(&SDL_CreateRGBSurfaceWithFormatFrom) createSurfaceFrom;
    decltype(&SDL_CreateWindow) createWindow;
    decltype(&SDL_DestroyWindow) destroyWindow;
    decltype(&SDL_FreeSurface) freeSurface;
    decltype(&SDL_GL_CreateContext) createContext;
    decltype(&SDL_GL_DeleteContext) deleteContext;
    decltype(&SDL_GL_GetProcAddress) glFunction;
    decltype(&SDL_GL_SetAttribute) setContextAttribute;
    decltype(&SDL_GL_SetSwapInterval) setSwapInterval;
    decltype(&SDL_GL_SwapWindow) swapWindow;
    decltype(&SDL_GetCurrentVideoDriver) videoDriver;
    decltype(&SDL_GetError) getError;
    decltype(&SDL_HasColorKey) hasColorKey;
    decltype(&SDL_InitSubSystem) initSubSystem;
    decltype(&SDL_IsTextInputActive) isTextInputActive;
    decltype(&SDL_LoadFunction) loadFunction;
    decltype(&SDL_OpenURL) openUrl;
    decltype(&SDL_PollEvent) pollEvent;
    decltype(&SDL_QuitSubSystem) quitSubSystem;
    decltype(&SDL_RWFromConstMem) readFromMemory;
    decltype(&SDL_SetHint) setHint;
    decltype(&SDL_SetHintWithPriority) setHintWithPriority;
    decltype(&SDL_SetWindowIcon) setWindowIcon;
    decltype(&SDL_SetWindowMinimumSize) setWindowMinimumSize;
    decltype(&SDL_SetWindowTitle) setWindowTitle;
    decltype(&SDL_ShowSimpleMessageBox) showMessageBox;
    decltype(&SDL_StartTextInput) startTextInput;
    decltype(&SDL_StopTextInput) stopTextInput;
    decltype(&SDL_TLSCleanup) freeThreadData;
    decltype(&SDL_WasInit) wasInit;
};

struct SdlImage {
    decltype(&IMG_Init) init;
    decltype(&IMG_Load_RW) load;
    decltype(&IMG_SavePNG) savePng;
};

struct SdlText {
    decltype(&TTF_Init) init;
    decltype(&TTF_WasInit) wasInit;
    decltype(&TTF_OpenFontDPI) openFont;
    decltype(&TTF_SetFontHinting) setHinting;
    decltype(&TTF_FontAscent) ascent;
    decltype(&TTF_GlyphMetrics32) glyphMetrics;
    decltype(&TTF_RenderGlyph32_Blended) renderGlyph;
};

/// Each is null, with the reason logged once, when its library or one of the functions is missing.
const Sdl* sdl();
const SdlImage* sdlImage();
const SdlText* sdlText();

/// Null while SDL is not loaded: for questions, such as whether video is on, that only a loaded SDL can answer yes.
const Sdl* sdlIfLoaded();

}  // namespace engine
