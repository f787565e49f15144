Famille= BSI LectureZi= Vehicule= 1 2 Motorisation= M1 Calculateur= C1 DescripteursBrenvik= D1 LectureDef= 12x3 45 Effacement= 1 LectureZIFLASH= F9
