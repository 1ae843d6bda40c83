/*
 * Looks up functions of SDL and its picture and text libraries by name at run time and hands them
 * out as tables of pointers, so a caller tests one pointer for null before it uses any of them.
 * The picture and text tables depend on the core table and are refused without it. The last
 * accessor asks whether the core library is loaded before it touches the table, so that a mere
 * question does not load SDL.
 */
#include "platform/engine/backend/SdlLibraries.h"

#include "platform/engine/system/SharedLibrary.h"

namespace engine {

const Sdl* sdl() {
    return SharedLibrary::table<Sdl>(kSdlLibrary, "window, input or pictures", [](SharedLibrary& library, Sdl& f) {
        // The chain stops at the first name that is not found, leaving the later fields unfilled,
        // so one missing function refuses the whole table. A field added to Sdl needs its lookup
        // here as well, since the header gives only its type.
        return library.find("SDL_ConvertPixels", f.convertPixels) &&
               library.find("SDL_ConvertSurfaceFormat", f.convertSurfaceFormat) &&
               library.find("SDL_CreateRGBSurfaceWithFormatFrom", f.createSurfaceFrom) &&
               library.find("SDL_CreateWindow", f.createWindow) && library.find("SDL_DestroyWindow", f.destroyWindow) &&
               library.find("SDL_FreeSurface", f.freeSurface) &&
               library.find("SDL_GL_CreateContext", f.createContext) &&
               library.find("SDL_GL_DeleteContext", f.deleteContext) &&
               library.find("SDL_GL_GetProcAddress", f.glFunction) &&
               library.find("SDL_GetCurrentVideoDriver", f.videoDriver) &&
               library.find("SDL_GL_SetAttribute", f.setContextAttribute) &&
               library.find("SDL_GL_SetSwapInterval", f.setSwapInterval) &&
               library.find("SDL_GL_SwapWindow", f.swapWindow) && library.find("SDL_GetError", f.getError) &&
               library.find("SDL_HasColorKey", f.hasColorKey) && library.find("SDL_InitSubSystem", f.initSubSystem) &&
               library.find("SDL_IsTextInputActive", f.isTextInputActive) &&
               library.find("SDL_LoadFunction", f.loadFunction) && library.find("SDL_OpenURL", f.openUrl) &&
               library.find("SDL_PollEvent", f.pollEvent) && library.find("SDL_QuitSubSystem", f.quitSubSystem) &&
               library.find("SDL_RWFromConstMem", f.readFromMemory) && library.find("SDL_SetHint", f.setHint) &&
               library.find("SDL_SetHintWithPriority", f.setHintWithPriority) &&
               library.find("SDL_SetWindowIcon", f.setWindowIcon) &&
               library.find("SDL_SetWindowMinimumSize", f.setWindowMinimumSize) &&
               library.find("SDL_SetWindowTitle", f.setWindowTitle) &&
               library.find("SDL_ShowSimpleMessageBox", f.showMessageBox) &&
               library.find("SDL_StartTextInput", f.startTextInput) &&
               library.find("SDL_StopTextInput", f.stopTextInput) && library.find("SDL_TLSCleanup", f.freeThreadData) &&
               library.find("SDL_WasInit", f.wasInit);
    });
}

const SdlImage* sdlImage() {
    // The surfaces and streams that pictures pass through are made and freed by the core's
    // functions, so pictures are no use without it.
    if (!sdl()) return nullptr;
    return SharedLibrary::table<SdlImage>(
        "libSDL2_image-2.0.so.0", "pictures", [](SharedLibrary& library, SdlImage& f) {
            return library.find("IMG_Init", f.init) && library.find("IMG_Load_RW", f.load) &&
                   library.find("IMG_SavePNG", f.savePng);
        });
}

const SdlText* sdlText() {
    // A drawn glyph comes back as an SDL surface, which takes the core's freeSurface to free.
    if (!sdl()) return nullptr;
    return SharedLibrary::table<SdlText>("libSDL2_ttf-2.0.so.0", "drawn text", [](SharedLibrary& library, SdlText& f) {
        // A library of the same file name may be too old to have the glyph functions for 32-bit
        // characters; then there is no text table at all.
        return library.find("TTF_Init", f.init) && library.find("TTF_WasInit", f.wasInit) &&
               library.find("TTF_OpenFontDPI", f.openFont) && library.find("TTF_SetFontHinting", f.setHinting) &&
               library.find("TTF_FontAscent", f.ascent) && library.find("TTF_GlyphMetrics32", f.glyphMetrics) &&
               library.find("TTF_RenderGlyph32_Blended", f.renderGlyph);
    });
}

const Sdl* sdlIfLoaded() {
    // The order matters, as sdl() by itself would load the library. The result can still be null
    // when SDL is loaded but lacks a function that the table needs.
    return SharedLibrary::isLoaded(kSdlLibrary) ? sdl() : nullptr;
}

}  // namespace engine
