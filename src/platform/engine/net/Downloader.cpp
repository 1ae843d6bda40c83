#include "platform/engine/net/Downloader.h"

#include <fmt/format.h>

#include "platform/engine/net/HttpClient.h"
#include "platform/engine/system/FileUtils.h"

namespace engine {

void Downloader::download(const std::string& url, const std::string& path, Done done, Progress progress) {
    HttpClient::send({.url = url, .onProgress = std::move(progress)},
                     [path, done = std::move(done)](const HttpResponse& response) {
                         std::string error = response.error;
                         if (error.empty() && !response.succeeded()) error = fmt::format("HTTP {}", response.code);
                         if (error.empty() && !FileUtils::writeFile(path, response.body))
                             error = "cannot write " + path;
                         if (done) done(error);
                     });
}

}  // namespace engine
