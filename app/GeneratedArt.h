// The placeholder art is generated into the build tree at build time.
#pragma once

// Makes the resource lookup find the generated art (in the build tree, or under
// $VENDARIA_GENERATED) after the bundled data.
void AddGeneratedResourceRoot();
