// controller core
