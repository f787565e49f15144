<!DOCTYPE arbdiag PUBLIC "-//RZ2000//DTD ARBDIAG//FR">
<!-- Arbre racine de la démonstration -->
<arbdiag numfich=menu0000>
<tarb>
<par>
<phrase code=960003>
</phrase>
</par>
</tarb>
<cel>
<debut poslig=1 poscol=1 destl=2 destc=1>
<par>
<phrase code=960001>
</phrase>
</par>
</debut>
<mlien poslig=2 poscol=1>
<mltitre>
<phrase code=960003>
</phrase>
</mltitre>
<mitemcell destl=3 destc=1>
<par>
<formattexte gras="oui" couleur="rouge">
</formattexte>
<phrase code=1742>
</phrase>
</par>
</mitemcell>
<mitemcell destl=3 destc=2>
<par>
<formattexte gras="non" italique="oui" couleur="bleu">
</formattexte>
<phrase code=960002>
</phrase>
</par>
</mitemcell>
<mitem nomfich=menu0005>
<par>
<phrase code=963801>
</phrase>
</par>
</mitem>
<mitem nomfich=menu0040>
<par>
<phrase code=991010>
</phrase>
</par>
</mitem>
<mitemcell destl=3 destc=3>
<par>
<phrase code=993000>
</phrase>
</par>
</mitemcell>
<mitem nomfich=menu0050>
<par>
<phrase code=993404>
</phrase>
</par>
</mitem>
<mitem nomfich=menu0090>
<par>
<phrase code=995400>
</phrase>
</par>
</mitem>
</mlien>
<act poslig=3 poscol=1 destl=4 destc=1>
<par>
<phrase code=46966>
</phrase>
</par>
<ajoutcontexte>
<listetype>
<typetourisme>
<type>DEMO BERLINE
</type>
<type>DEMO BREAK
</type>
</typetourisme>
<typeutilitaire>
<type>DEMO FOURGON
</type>
</typeutilitaire>
</listetype>
</ajoutcontexte>
</act>
<lien poslig=4 poscol=1 numfich=menu0001>
</lien>
<act poslig=3 poscol=2 destl=4 destc=2>
<par>
<phrase code=46966>
</phrase>
</par>
<ajoutcontexte>
<listetype>
<typetourisme>
<type>DEMO BERLINE
</type>
</typetourisme>
<typeutilitaire>
</typeutilitaire>
</listetype>
</ajoutcontexte>
</act>
<lien poslig=4 poscol=2 numfich=menu0001>
</lien>
<act poslig=3 poscol=3 destl=4 destc=3>
<par>
<phrase code=46966>
</phrase>
</par>
<ajoutcontexte>
<listetype>
<typetourisme>
<type>DEMO BERLINE
</type>
</typetourisme>
<typeutilitaire>
</typeutilitaire>
</listetype>
</ajoutcontexte>
</act>
<lien poslig=4 poscol=3 numfich=menu0045>
</lien>
</cel>
