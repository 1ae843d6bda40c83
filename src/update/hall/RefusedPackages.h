#pragma once

#include <optional>
#include <string>

/// The packages of its modules that the hall refused to install, one a module, kept in the hall's settings so that a
/// new process knows them too. While the update service goes on offering a package that was refused, the installed
/// version of the module is what Start plays; the same bytes are fetched again only when the player asks for them.
namespace hall {

struct RefusedPackage {
    /// The SHA-256 of the package, as the update service announced it and its bytes had it.
    std::string sha256;
    /// Why it was refused: a key of the strings table.
    std::string why;
};

/// What is kept of the module's refused package. Nothing for none, and for a record that does not hold what
/// `rememberRefused` writes, which is dropped: the package is then offered as a new one, and fetched again at most.
std::optional<RefusedPackage> refusedPackage(const std::string& module);
void rememberRefused(const std::string& module, const RefusedPackage& package);
void forgetRefused(const std::string& module);

}  // namespace hall
