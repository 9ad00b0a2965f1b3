/*
 * Registers two small documents during static initialization, before any test asks the shared
 * batch for them, then checks their listing and one run over both.
 */
#include "tests/peers/docs/document_peers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<peers::TPeerDocument> MakeProbes() { return {{"probe_a.probe", "abc"}, {"probe_b.probe", "de"}}; }
const bool registered = peers::RegisterPeerDocuments(&MakeProbes);

// A program that reads every document of a kind starts once and sees all of them.
TEST(DocumentPeers, RunsAProgramOnceOverEveryDocumentOfAKind) {
  peers::TDocumentPeers& batch = peers::TDocumentPeers::Get();
  EXPECT_EQ(batch.Named(".probe"), (std::vector<std::string>{"probe_a.probe", "probe_b.probe"}));
  const peers::TPeerRun& run = batch.RunOverAll("wc", {"/usr/bin/wc", "-c"}, ".probe");
  EXPECT_EQ(run.Code, 0);
  // wc -c prints the byte count before each path, so "abc" gives 3 and "de" gives 2.
  EXPECT_NE(run.Output.find("3 " + batch.Path("probe_a.probe")), std::string::npos) << run.Output;
  EXPECT_NE(run.Output.find("2 " + batch.Path("probe_b.probe")), std::string::npos) << run.Output;
  // The same label with a different command returns the stored run by address; /bin/false would
  // have exited with 1.
  EXPECT_EQ(&batch.RunOverAll("wc", {"/bin/false"}, ".probe"), &run);
}

}  // namespace
