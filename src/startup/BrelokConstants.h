#pragma once
#include <string>

#include "persistence/Const.h"

namespace game {

// The maker's links, opened from the settings dialog: the website, the privacy
// policy, the terms of service and the pages on two social networks, in that order.
// Configuration: Configure takes them from the configuration asset's "Links".
struct BrelokConstants {
    static inline std::string WEBSITE_URL = "https://heliumdash.example.com";
    static inline std::string PRIVACY_POLICY_URL = "https://heliumdash.example.com/privacy";
    static inline std::string TERMS_OF_SERVICE_URL = "https://heliumdash.example.com/terms";
    static inline std::string SOCIAL_URL_1 = "https://social-one.example.com/heliumdash";
    static inline std::string SOCIAL_URL_2 = "https://social-two.example.com/heliumdash";

    static void Configure(const Const::LinksRecord& links) {
        WEBSITE_URL = links.website;
        PRIVACY_POLICY_URL = links.privacyPolicy;
        TERMS_OF_SERVICE_URL = links.termsOfService;
        SOCIAL_URL_1 = links.socialFirst;
        SOCIAL_URL_2 = links.socialSecond;
    }
};

} // namespace game
