/*
 * Turns a failure to save into one readable message per cause. The public methods each reduce
 * their failure to a Cause, and tell() builds the sentence and passes it to the reporter unless
 * told_ already holds that cause. told_ is never cleared, so a cause that goes away and comes back
 * stays silent for the life of the object.
 */
#include "engine/store/StoreProblems.h"

#include <cerrno>
#include <cstdio>

#include "engine/store/DurableFile.h"

namespace engine {

StoreProblems::StoreProblems(std::filesystem::path directory, Reporter reporter)
    : directory_(std::move(directory)), reporter_(std::move(reporter)) {
    // Calling an empty std::function throws, so a default goes in here and tell() can call
    // reporter_ without a check.
    if (!reporter_) {
        reporter_ = [](const std::string& message) {
            std::fprintf(stderr, "%s\n", message.c_str());
        };
    }
}

void StoreProblems::directoryNotMade(const std::string& error, int errorNumber) {
    const Cause cause = causeOf(errorNumber);
    // Making the directory is what failed, so an error causeOf() cannot place counts as
    // noDirectory. A recognised one keeps its cause: EACCES here and a later EACCES in
    // writeFailed() give one message between them.
    tell(cause == Cause::other ? Cause::noDirectory : cause, "cannot create it: " + error);
}

void StoreProblems::writeFailed(const FileWriteResult& result) {
    tell(causeOf(result.errorNumber), result.error);
}

void StoreProblems::directoryShared() {
    tell(Cause::shared, "");
}

StoreProblems::Cause StoreProblems::causeOf(int errorNumber) {
    switch (errorNumber) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return Cause::diskFull;
        case EACCES:
        case EPERM:
        case EROFS:
            return Cause::notWritable;
        case ENOENT:
        case ENOTDIR:
            return Cause::noDirectory;
        default:
            return Cause::other;
    }
}

void StoreProblems::tell(Cause cause, const std::string& what) {
    // insert().second is false when the cause was already in the set.
    if (!told_.insert(cause).second)
        return;
    const std::string folder = "\"" + directory_.string() + "\"";
    std::string message;
    switch (cause) {
        case Cause::diskFull:
            message = "Progress is not being saved: the disk that holds the folder " + folder +
                      " is full (" + what + "). Free some space; the game plays on.";
            break;
        case Cause::notWritable:
            message = "Progress is not being saved: the folder " + folder + " cannot be written (" +
                      what + "). Check that it is yours and not read-only; the game plays on.";
            break;
        case Cause::noDirectory:
            message = "Progress is not being saved: the folder " + folder +
                      " does not exist and cannot be made (" + what + "); the game plays on.";
            break;
        case Cause::shared:
            message = "Another copy of the game is already using the folder " + folder +
                      ": this copy plays on but saves nothing, so the other's progress stays "
                      "whole. Close one of them to save again.";
            break;
        case Cause::other:
            message = "Progress is not being saved in the folder " + folder + " (" + what +
                      "); the game plays on.";
            break;
    }
    reporter_(message);
}

}  // namespace engine
