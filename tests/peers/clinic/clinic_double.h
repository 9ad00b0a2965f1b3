#pragma once
// The clinic information service's test double (filled in by the double's own change).
