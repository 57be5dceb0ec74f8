/*
 * Holds the shared, system-independent parts of Services: the one-by-one registration pass and the
 * error box with its punctuation.
 */
#include "app/platform/Services.h"

#include "bindings/Cp1251.h"

namespace plivona {

std::vector<bool> Services::registerHotKeys(const std::vector<HotKeyRequest>& requests)
{
    std::vector<bool> answers;
    answers.reserve(requests.size());
    // A refusal does not end the pass, so answers[i] belongs to requests[i].
    for (const HotKeyRequest& request : requests)
        answers.push_back(registerHotKey(request.id, request.modifiers, request.vk));
    return answers;
}

void Services::showError(const std::string& message)
{
    messageBox(ErrorText(message), "Plivona", BoxIcon::Error, BoxOwner::Application);
}

std::string ErrorText(const std::string& message)
{
    // back() on an empty string would be undefined.
    if (message.empty())
        return message;
    // Compare the last character as the code page sees it.
    const std::string bytes = Cp1251::encodeLossy(message);
    // Unsigned, or Cyrillic bytes above 127 could compare as negative. "r" (114) exceeds "." (46)
    // and gets a stop; "!" (33) does not.
    const unsigned char last = static_cast<unsigned char>(bytes.back());
    if (last > static_cast<unsigned char>('.'))
        return message + ".";
    return message;
}

} // namespace plivona
