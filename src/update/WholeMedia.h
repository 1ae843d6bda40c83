#pragma once

#include <string>
#include <string_view>

/// Pictures and sounds read as their decoders read them: the header that names what follows, and all that it names.
/// A file cut short keeps a header that reads and decodes to a picture half grey or a sound that stops, so each is
/// walked to its end.
namespace whole_media {

/// Whether the path names a picture or a sound by its suffix.
bool isMedia(std::string_view path);
/// Whether the path names a picture by its suffix.
bool isPicture(std::string_view path);

/// Why the bytes are not the whole picture or sound that their suffix says, in words that follow the file's name;
/// empty when they are, and for a path of another kind.
std::string fault(std::string_view path, std::string_view bytes);

}  // namespace whole_media
