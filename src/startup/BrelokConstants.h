#pragma once
#include <string>

namespace game {

// The maker's links, opened from the settings dialog. Configuration: the defaults
// are replaced from the configuration file where it names them.
struct BrelokConstants {
    static inline std::string WEBSITE_URL = "https://heliumdash.example.com";
    static inline std::string PRIVACY_POLICY_URL = "https://heliumdash.example.com/privacy";
    static inline std::string TERMS_OF_SERVICE_URL = "https://heliumdash.example.com/terms";
    static inline std::string SOCIAL_URL_1 = "https://social-one.example.com/heliumdash";
    static inline std::string SOCIAL_URL_2 = "https://social-two.example.com/heliumdash";
};

} // namespace game
