#include "kite/platform/ios/Application.h"

#include "host/DesktopOpener.h"
#include "host/WebAddress.h"
#include "kite/core/Log.h"
#include "kite/platform/ios/KTDirectorCaller.h"
#include "kite/platform/ios/PreferredLanguage.h"

#include <cstring>
#include <string>

namespace kite {
namespace {

Application* s_sharedApplication = nullptr;
bool s_desktopOpenerAllowed = false;

struct LanguageEntry {
    const char* code;
    ApplicationProtocol::LanguageType language;
};

// In the order they are compared.
constexpr LanguageEntry kLanguages[] = {
    { "zh", ApplicationProtocol::LanguageType::CHINESE },
    { "en", ApplicationProtocol::LanguageType::ENGLISH },
    { "fr", ApplicationProtocol::LanguageType::FRENCH },
    { "it", ApplicationProtocol::LanguageType::ITALIAN },
    { "de", ApplicationProtocol::LanguageType::GERMAN },
    { "es", ApplicationProtocol::LanguageType::SPANISH },
    { "nl", ApplicationProtocol::LanguageType::DUTCH },
    { "ru", ApplicationProtocol::LanguageType::RUSSIAN },
    { "ko", ApplicationProtocol::LanguageType::KOREAN },
    { "ja", ApplicationProtocol::LanguageType::JAPANESE },
    { "hu", ApplicationProtocol::LanguageType::HUNGARIAN },
    { "pt", ApplicationProtocol::LanguageType::PORTUGUESE },
    { "ar", ApplicationProtocol::LanguageType::ARABIC },
    { "nb", ApplicationProtocol::LanguageType::NORWEGIAN },
    { "pl", ApplicationProtocol::LanguageType::POLISH },
};

}  // namespace

Application* Application::getInstance()
{
    return s_sharedApplication;
}

Application::Application()
{
    s_sharedApplication = this;
}

Application::~Application()
{
    // An older application going away must not take the pointer to a newer one with it.
    if (s_sharedApplication == this)
        s_sharedApplication = nullptr;
}

int Application::run()
{
    if (applicationDidFinishLaunching()) {
        if (KTDirectorCaller* caller = KTDirectorCaller::sharedDirectorCaller())
            caller->startMainLoop();
    }
    return 0;
}

void Application::setAnimationInterval(double interval)
{
    if (KTDirectorCaller* caller = KTDirectorCaller::sharedDirectorCaller())
        caller->setAnimationInterval(interval);
}

ApplicationProtocol::LanguageType Application::getCurrentLanguage()
{
    const std::string code = preferredLanguageCode();
    for (const LanguageEntry& entry : kLanguages) {
        if (code == entry.code)
            return entry.language;
    }
    return LanguageType::ENGLISH;
}

const char* Application::getCurrentLanguageCode()
{
    static char code[3];
    std::strncpy(code, preferredLanguageCode().c_str(), sizeof(code));
    code[2] = '\0';
    return code;
}

ApplicationProtocol::Platform Application::getTargetPlatform()
{
    // The host answers no device idiom, which counts as a phone.
    return Platform::OS_IPHONE;
}

void Application::setDesktopOpenerAllowed(bool allowed)
{
    s_desktopOpenerAllowed = allowed;
}

bool Application::openURL(const char* url)
{
    if (!url || !*url)
        return false;
    // Links come from outside (a promotion list): only web pages open, never a file or a program, and
    // the desktop gets the form that was checked.
    const std::optional<host::WebAddress> address = host::WebAddress::parse(url);
    if (!address) {
        // Not echoed: it may hold control characters.
        log("Application: not opening a link that is no plain http or https address");
        return false;
    }
    if (!s_desktopOpenerAllowed) {
        log("Application: open %s (not handed to the desktop)", address->text().c_str());
        return false;
    }
    log("Application: open %s", address->text().c_str());
    return host::openInDesktop(*address);
}

void Application::applicationScreenSizeChanged(int newWidth, int newHeight) { }

}  // namespace kite
